// The network tests' entry point. It leaves as the program does (std::_Exit): a worker is
// a detached thread that may still be inside a TLS request when the last test ends, and
// OpenSSL's clean-up at exit would free what that request is using.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(failed);
}
