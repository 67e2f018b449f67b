#pragma once
// The label at the end of the window caption follows from the target architecture.
#if defined(_WIN64) || defined(__x86_64__)
#define VANTREL_BUILD_LABEL_A "64x v1.0"
#define VANTREL_BUILD_LABEL u"64x v1.0"
#else
#define VANTREL_BUILD_LABEL_A "x86 v1.0"
#define VANTREL_BUILD_LABEL u"x86 v1.0"
#endif
