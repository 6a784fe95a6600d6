// The playback record of an animation: its frames (a bitmap list), the canvas bitmap the frames
// are shown on, the frame the playback stands at and its state. The player that composes the
// frames onto the canvas and keeps their time moves the index and the state on.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixBitmapList.h"

// Playback states: ready to play, and the end of the frames.
inline constexpr uint32_t PLAYBACK_STATE_READY = 0;
inline constexpr uint32_t PLAYBACK_STATE_END = 10;

// A playback over Frames (not taken over: the caller keeps the list), or, with Frames 0, over
// frames appended one by one, which the playback owns until Pix_DestroyPlayback hands them out.
int32_t Pix_CreatePlayback(Pix_HANDLE* Playback, TBitmapHandleRecord* Canvas, HBITMAPLIST Frames);
// Appends a frame to a playback made without a list; the playback takes over its storage.
int32_t Pix_AppendPlayback(Pix_HANDLE Playback, const TBitmapHandleRecord* Frame);
// Ends the playback. Frames not null receives its frame list (a list it owned becomes the
// caller's); otherwise frames it owned are freed.
int32_t Pix_DestroyPlayback(Pix_HANDLE Playback, HBITMAPLIST* Frames);
int32_t Pix_GetPlaybackIndex(Pix_HANDLE Playback, int32_t* Index);
int32_t Pix_SetPlaybackIndex(Pix_HANDLE Playback, int32_t Index);
int32_t Pix_GetPlaybackState(Pix_HANDLE Playback, uint32_t* State);
// The canvas and the frame list of a playback (0 before the first frame of an appended one).
int32_t Pix_GetPlaybackBitmaps(Pix_HANDLE Playback, TBitmapHandleRecord** Canvas, HBITMAPLIST* Frames);
