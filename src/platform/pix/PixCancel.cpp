/*
 * Keeps two stop flags per thread. TScope installs a pair and puts the previous one back when it
 * ends, so scopes nest in reverse order. TDecode copies the pair and its start time, so later
 * changes of flags do not reach a decode already begun.
 */
#include "platform/pix/PixCancel.h"

#include "platform/pix/PixErrors.h"
#include "rtl/Clock.h"

namespace PixCancel {

namespace {
thread_local const std::atomic<bool>* Flag = nullptr;
thread_local const std::atomic<bool>* Extra = nullptr;

bool IsSet(const std::atomic<bool>* F) { return F && F->load(std::memory_order_relaxed); }
}  // namespace

const std::atomic<bool>* ThreadFlag() { return Flag; }

TScope::TScope(const std::atomic<bool>* NewFlag, const std::atomic<bool>* NewExtra)
    : FOldFlag(Flag), FOldExtra(Extra) {
    Flag = NewFlag;
    Extra = NewExtra;
}

TScope::~TScope() {
    Flag = FOldFlag;
    Extra = FOldExtra;
}

TDecode::TDecode() : FStart(GetTickCount64()), FFlag(Flag), FExtra(Extra) {}

bool TDecode::Stop() const {
    return IsSet(FFlag) || IsSet(FExtra) || GetTickCount64() - FStart >= PIX_DECODE_TIME_LIMIT_MS;
}

int32_t TDecode::StopCode() const {
    return IsSet(FFlag) || IsSet(FExtra) ? PIX_ERROR_USER_ABORT : PIX_ERROR_DECODE_TIME_LIMIT;
}

}  // namespace PixCancel

// Replaces Flag alone; a TScope that ends later overwrites the value set here.
void Pix_SetLoadCancelFlag(const std::atomic<bool>* Flag) { PixCancel::Flag = Flag; }
