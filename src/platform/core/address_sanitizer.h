#pragma once
// FIZZRUN_ADDRESS_SANITIZER is defined in an AddressSanitizer build: g++ names one with a macro,
// clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define FIZZRUN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIZZRUN_ADDRESS_SANITIZER 1
#endif
#endif
