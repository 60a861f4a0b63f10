// The demonstration program draws its window and grabs it to PNG; a handful of pixels show
// that shapes, text, the gradient and the XOR rubber band all reached the picture.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>

namespace {

// Runs the demonstration program with its options; its exit status, or -1 when it did not exit.
int run_demo(const char* option, const std::string& file) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(DALVO_WIN32_DEMO, DALVO_WIN32_DEMO, option, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(DemoTest, GrabbedWindowShowsShapesTextGradientAndRubberBand) {
  const auto folder = std::filesystem::temp_directory_path() / ("win32_demo_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "demo.png").string();
  ASSERT_EQ(run_demo("--grab", file), 0);
  const QImage picture(QString::fromStdString(file));
  ASSERT_EQ(picture.size(), QSize(300, 180));
  struct tProbe {
    const char* what;
    int x, y;
    QColor expected;
  };
  const tProbe probes[] = {
      {"rectangle fill", 30, 80, QColor(255, 255, 200)},
      {"rectangle border", 20, 60, QColor(0, 0, 160)},
      {"ellipse fill", 210, 55, QColor(220, 0, 0)},
      {"gradient start", 20, 140, QColor(0, 0, 255)},
      {"background", 150, 100, QColor(255, 255, 255)},
      {"rubber band top edge", 100, 10, QColor(0, 0, 0)},  // R2_NOT of white
      {"rubber band left edge", 10, 50, QColor(0, 0, 0)},
  };
  for (const tProbe& probe : probes)
    EXPECT_EQ(picture.pixelColor(probe.x, probe.y), probe.expected) << probe.what;
  EXPECT_NEAR(picture.pixelColor(139, 140).red(), 255, 6);  // gradient end
  int dark = 0;                                             // the text "Dalvo" in the rectangle
  for (int y = 40; y < 70; ++y)
    for (int x = 38; x < 100; ++x) dark += picture.pixelColor(x, y).lightness() < 60;
  EXPECT_GT(dark, 40);
  std::filesystem::remove_all(folder);
}

// A window showing a Qt widget (a button) still alive when the program ends after a grab.
TEST(DemoTest, ProgramEndsCleanlyWithAControlStillAlive) {
  const auto folder = std::filesystem::temp_directory_path() / ("win32_alive_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  EXPECT_EQ(run_demo("--grab-alive", (folder / "alive.png").string()), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
