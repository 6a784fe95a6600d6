// The resource folder's sample picture a.jpg, on which the add-shape dialog previews shapes:
// a small landscape drawn here and saved with the picture engine's JPEG writer.
#pragma once

#include <QImage>

#include <string>

inline constexpr int SamplePictureWidth = 200;
inline constexpr int SamplePictureHeight = 150;

QImage DrawSamplePicture();

// Draws the picture and writes it as a JPEG file (atomically).
void WriteSamplePicture(const std::string& FileName);
