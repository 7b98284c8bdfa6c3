// A fresh drive C (and D) in a temporary folder, the virtual clock, and the shell's state as
// at program start.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include "scripted_user.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file on drive C (DOS path, backslashes) with the given bytes.
    void writeFile(const std::string& dosPath, const std::string& bytes);
    std::string readFile(const std::string& dosPath);
    void writeIni(const std::string& text) { writeFile("\\kq_syst\\kq_card.ini", text); }
    void writeWinIni(const std::string& text);

    // Starts the program up to its message loop; shutdown happens in TearDown if it ran.
    void startProgram();

    std::filesystem::path root;
    std::filesystem::path driveC, driveD;
    bool started = false;
};

// The texts of the message boxes the user saw, in order.
std::vector<std::string> boxTexts(const platform::testing::ScriptedUser& user);
