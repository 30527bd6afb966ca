#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fixture with a fresh folder of its own per test, removed afterwards, and a writer of IMG images.
class TempFolder : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("vyr-stack-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A 512 x 512 IMG image: a 12-byte header starting with "0000", then the pixels.
  static void writeImg(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    std::string bytes(12 + 512 * 512, '\0');
    bytes.replace(0, 4, "0000");
    out << bytes;
  }

  std::filesystem::path folder;
};
