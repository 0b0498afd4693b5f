// The main of every GoogleTest suite: GoogleTest's own, with the listener
// that removes the scratch folders of the cases that passed.
#include <gtest/gtest.h>

#include "test_support/scratch_dir.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(NewScratchFolderListener());
  return RUN_ALL_TESTS();
}
