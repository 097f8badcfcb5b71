#pragma once
// Whether the test program is built with a sanitizer. Under ThreadSanitizer
// the computer player's searches run some twenty times slower, so the tests
// that play whole lists play fewer games there: the same checks on fewer
// games still find races and memory faults, and the plain build plays them
// all.

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool UNDER_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool UNDER_SANITIZER = true;
#else
inline constexpr bool UNDER_SANITIZER = false;
#endif
#else
inline constexpr bool UNDER_SANITIZER = false;
#endif

// `full` in the plain build, `sanitized` under a sanitizer.
constexpr int sizedForSanitizers(int full, int sanitized) { return UNDER_SANITIZER ? sanitized : full; }

} // namespace testsupport
