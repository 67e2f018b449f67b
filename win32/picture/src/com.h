#pragma once
// The COM helpers of the Windows layer, for the Windows decoders.
#include "vantrel/win32/com.h"
