// The player of an animation: its frames (a bitmap list), the canvas bitmap the frames are
// composed on, the frame the playback stands at and its state.
//
// Each call of Pix_ProcessPlayback moves the playback on by one state:
//   COMPOSE      the frame at the index is drawn onto the canvas (over what the frames before it
//                left, after their disposal; frame 0 starts from a canvas cleared to the canvas
//                record's background colour) -> FRAME_READY; past the last frame -> END; a frame
//                whose rows have not all arrived yet (see Pix_ValidatePlaybackLines), or no
//                frame at all, stays in COMPOSE;
//   FRAME_READY  the caller has shown the canvas: the frame's delay begins -> SHOWING;
//   SHOWING      the delay is over: the frame's disposal is applied (1 keep, 2 its rectangle to
//                the background colour, 3 its rectangle as it was before it was drawn), the
//                index moves to the next frame, which is composed as above;
//   END          the playback starts over at frame 0, composed as above.
// Frames are placed at their Left and Top; a palette frame's transparent colour (flag 0x80 with
// the palette index or colour in Transparent) leaves the canvas under it unchanged.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixBitmapList.h"

inline constexpr uint32_t PLAYBACK_STATE_COMPOSE = 0;
inline constexpr uint32_t PLAYBACK_STATE_FRAME_READY = 4;
inline constexpr uint32_t PLAYBACK_STATE_SHOWING = 6;
inline constexpr uint32_t PLAYBACK_STATE_END = 10;

// A playback over Frames (not taken over: the caller keeps the list), or, with Frames 0, over
// frames appended one by one, which the playback owns until Pix_DestroyPlayback hands them out.
// The canvas record stays the caller's and must outlive the playback.
int32_t Pix_CreatePlayback(Pix_HANDLE* Playback, TBitmapHandleRecord* Canvas, HBITMAPLIST Frames);
// Appends a frame to a playback made without a list; the playback takes over its storage. Its
// rows count as not yet there until Pix_ValidatePlaybackLines says they are.
int32_t Pix_AppendPlayback(Pix_HANDLE Playback, const TBitmapHandleRecord* Frame);
// Rows Row .. Row + Rows - 1 of the last appended frame now hold their pixels.
int32_t Pix_ValidatePlaybackLines(Pix_HANDLE Playback, int32_t Row, int32_t Rows);
// Ends the playback. Frames not null receives its frame list (a list it owned becomes the
// caller's); otherwise frames it owned are freed.
int32_t Pix_DestroyPlayback(Pix_HANDLE Playback, HBITMAPLIST* Frames);
int32_t Pix_GetPlaybackIndex(Pix_HANDLE Playback, int32_t* Index);
// Goes to frame Index: the canvas is rebuilt from the frames before it, and the next
// Pix_ProcessPlayback composes frame Index.
int32_t Pix_SetPlaybackIndex(Pix_HANDLE Playback, int32_t Index);
int32_t Pix_GetPlaybackState(Pix_HANDLE Playback, uint32_t* State);
// One step of the playback (see above); State receives the new state.
int32_t Pix_ProcessPlayback(Pix_HANDLE Playback, uint32_t* State);
// The delay of the frame being shown, in milliseconds (0 before the first frame is shown).
int32_t Pix_GetPlaybackDelay(Pix_HANDLE Playback, uint32_t* Delay);
