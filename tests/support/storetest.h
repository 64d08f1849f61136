#pragma once

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "store/diskbuffer.h"
#include "support/testsupport.h"

// What the tests of stores and picture files share: a fresh platform on the
// headless backend, the swap-file names counted from the first again and a
// temporary current directory for the swap files.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    DiskBuffer::resetcounters();
  }
  HeadlessBackend backend;
  TempDir dir;
};
