#pragma once
// Fixtures shared by the rules' tests: a process fresh from the main window's creation, and one
// whose first game has started with a known first problem.

#include "fake_window.h"
#include "names.h"

#include <gtest/gtest.h>

// Noon UTC: the first game draws 1 + 2 under the defaults, and then 3 + 1, 2 + 3, 2 + 0.
inline constexpr std::uint32_t Noon = 43200000;

// Types the right answer (or a wrong one, the right one plus 1) and validates it.
inline void AnswerRight(FakeWindow& window) {
    window.Type(window.RightAnswer());
    game::JudgeAnswer(window);
}
inline void AnswerWrong(FakeWindow& window) {
    window.Type(game::FormatInteger(game::WrapAdd(game::ParseInteger(window.RightAnswer()), 1)));
    game::JudgeAnswer(window);
}

class FreshProcessTest : public ::testing::Test {
protected:
    void SetUp() override { FreshProcess(window, Noon); }

    void SetProblem(const std::string& first, const std::string& second) {
        window.text[game::Box::Edit1] = first;
        window.text[game::Box::edit2] = second;
    }

    // Types the answer into edit3 and validates it.
    void Judge(const std::string& answer) {
        window.Type(answer);
        game::JudgeAnswer(window);
    }
    void JudgeRight() { AnswerRight(window); }
    void JudgeWrong() { AnswerWrong(window); }

    FakeWindow window;
};

class GameTest : public FreshProcessTest {
protected:
    void SetUp() override {
        FreshProcessTest::SetUp();
        game::StartGame(window);
        window.log.clear();
        window.focusCount = 0;
    }
};
