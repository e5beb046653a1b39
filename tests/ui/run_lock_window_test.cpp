// The window started in a folder where another run is going: a message box, then it ends.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <memory>

#include "app/RunLock.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/QtTestSupport.h"
#include "ui/RunTavrixWindow.h"

namespace tavrix {
namespace {

TEST(RunLockWindowTest, ASecondRunInTheFolderShowsWhyAndEndsWithoutTouchingIt) {
  test::QtApplication();
  test::TempDir dir;
  test::CurrentDirGuard cwd(dir.path());
  test::WriteFile(dir / "tavrix.ini", "[Options]\nType=3\n");
  RunLock other;
  ASSERT_TRUE(other.Acquire());

  QString shownText;
  const auto answer = std::make_unique<test::WhenShown>([&shownText](QWidget& shown) {
    auto* box = qobject_cast<QMessageBox*>(&shown);
    if (box == nullptr) return false;
    shownText = box->text();
    box->accept();
    return true;
  });
  EXPECT_EQ(RunTavrix(), kRunLockedStatus);
  EXPECT_TRUE(answer->acted());
  EXPECT_EQ(shownText, QString::fromUtf8(kRunLockedText));
  EXPECT_EQ(test::ReadFile(dir / "tavrix.ini"), "[Options]\nType=3\n");  // no window, no settings written
}

}  // namespace
}  // namespace tavrix
