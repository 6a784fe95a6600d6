// The error texts of the Dc containers and streams.
#pragma once

// Holds the texts handed to RaiseError, which puts "Class <class name>: " in front of them. The
// texts of this first group go through CheckNotInUse when a handler setter is called while a
// container still uses the handler.
inline constexpr const char* SDcItemHandlerInUseItemSize = "ItemHandler in use while setting ItemSize";
inline constexpr const char* SDcItemHandlerInUseInitItem = "ItemHandler in use while assigning OnInitItem";
inline constexpr const char* SDcItemHandlerInUseFreeItem = "ItemHandler in use while assigning OnFreeItem";
inline constexpr const char* SDcItemHandlerInUseCompareItems =
    "ItemHandler in use while assigning OnCompareItems";
inline constexpr const char* SDcItemHandlerInUseCopyItem = "ItemHandler in use while assigning OnCopyItem";
inline constexpr const char* SDcItemHandlerInUseReadItem = "ItemHandler in use while assigning OnReadItem";
inline constexpr const char* SDcItemHandlerInUseWriteItem = "ItemHandler in use while assigning OnWriteItem";
inline constexpr const char* SDcItemHandlerInUseReadHeader =
    "ItemHandler in use while assigning OnReadHeader";
inline constexpr const char* SDcItemHandlerInUseWriteHeader =
    "ItemHandler in use while assigning OnWriteHeader";

inline constexpr const char* SDcItemHandlerNil = "ItemHandler is nil";
inline constexpr const char* SDcStreamNil = "Stream is nil";
inline constexpr const char* SDcContainerEmpty = "Container is empty";
inline constexpr const char* SDcItemHandlersMismatch = "Itemhandlers do not match";
// Needs the overload of RaiseError that takes arguments, with one integer; the plain overload
// would leave the %d in the message.
inline constexpr const char* SDcInvalidItemSize = "Invalid ItemSize (%d)";
// This text and the four after it report a callback that is not set. The vector checks for it
// before it touches an item or the stream, so even an empty vector raises them.
inline constexpr const char* SDcCopyItemsNotAssigned = "OnCopyItems not assigned";
inline constexpr const char* SDcIterateItemsNotAssigned = "IterateItems not assigned";
inline constexpr const char* SDcSameItemsNotAssigned = "SameItems not assigned";
inline constexpr const char* SDcReadItemNotAssigned = "OnReadItem not assigned";
inline constexpr const char* SDcWriteItemNotAssigned = "OnWriteItem not assigned";

inline constexpr const char* SDcInvalidElementType = "Invalid Element Type";
