#include "lazy_link.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

LUMARO_LAZY_LIBRARY(lumaro_lazy_probe, LUMARO_LAZY_PROBE);
LUMARO_LAZY_CALL(lumaro_lazy_probe, lazy_probe_mix);
LUMARO_LAZY_CALL(lumaro_lazy_probe, lazy_probe_sum);

LUMARO_LAZY_LIBRARY(lumaro_lazy_missing, "liblumaro-lazy-missing.so");
LUMARO_LAZY_CALL(lumaro_lazy_missing, lazy_missing_call);
LUMARO_LAZY_CALL(lumaro_lazy_probe, lazy_probe_missing_call);

extern "C" {
double lazy_probe_mix(int, double, long, float, int, int, int, double, int, int, double, double, double, double, double,
                      double, double);
double lazy_probe_sum(int count, ...);
int lazy_missing_call();
int lazy_probe_missing_call();
}

namespace {

bool ProbeLoaded() {
  void* handle = ::dlopen(LUMARO_LAZY_PROBE, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

// The library loads on the first call, not before; the first call (through
// the binder) and the later ones (straight through the slot) get every
// argument, in integer and vector registers and on the stack, and a
// variadic call its count of vector registers.
TEST(LazyLink, TheLibraryLoadsOnTheFirstCallWhichGetsEveryArgument) {
  ASSERT_FALSE(ProbeLoaded());
  const double expected = 1 + 2.5 * 2 + 3 * 3 + 0.5 * 4 + 5 * 5 + 6 * 6 + 7 * 7 + 8.25 * 8 + 9 * 9 + 10 * 10 +
                          11.5 * 11 + 12 * 12 + 13 * 13 + 14 * 14 + 15 * 15 + 16 * 16 + 17.75 * 17;
  for (int call = 0; call < 2; ++call) {
    EXPECT_DOUBLE_EQ(lazy_probe_mix(1, 2.5, 3, 0.5f, 5, 6, 7, 8.25, 9, 10, 11.5, 12.0, 13.0, 14.0, 15.0, 16.0, 17.75),
                     expected)
        << call;
    EXPECT_TRUE(ProbeLoaded());
  }
  for (int call = 0; call < 2; ++call) {
    EXPECT_DOUBLE_EQ(lazy_probe_sum(0), 0.0);
    EXPECT_DOUBLE_EQ(lazy_probe_sum(9, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.5), 45.5);
  }
}

// A library or a function the system does not have stops the program,
// naming the library, instead of jumping anywhere.
TEST(LazyLinkDeathTest, AMissingLibraryOrFunctionStopsTheProgramSayingWhich) {
  EXPECT_DEATH(lazy_missing_call(), "cannot use liblumaro-lazy-missing.so");
  EXPECT_DEATH(lazy_probe_missing_call(), "cannot use .*liblazy_probe.so.*lazy_probe_missing_call");
}

}  // namespace
