// The engine's operations take and answer wide text, while everything
// behind them works on engine text (Windows-1252): the two conversions its
// units share.
#pragma once

#include "base/strings/RefString.h"

inline CRefString Narrow(const CWideString& text) { return CRefString::FromWide(text); }
inline CWideString Widen(const CRefString& text) { return text.ToWide(); }
