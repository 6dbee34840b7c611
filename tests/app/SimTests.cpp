/*
 * Runs the simulator program through the shell and checks its exit code and printed text. Input
 * that cannot be understood must end with code 2 and a message naming it, while a well-formed
 * action that the board refuses is reported on its own line and the run still ends with 0.
 */
#include "app/RunProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // The program's path is quoted here but the arguments are not, so a case that needs spaces
    // inside one argument brings its own quotes, as in --actions 'tap 1'.
    AppTest::Outcome Sim(const std::string& arguments)
    {
        return AppTest::RunProgram("'" NUMBERS_SIM "' " + arguments);
    }

    struct BadInput
    {
        const char* Arguments;
        const char* Says;
    };
}

TEST(Sim, BadInputIsNamedInTheMessageAndExitsWith2)
{
    const BadInput cases[] = {
        {"--random 99999999999", "--random 99999999999 is out of range"},
        {"--random -1", "--random needs a count from 0 to 2147483647, not '-1'"},
        {"--random many", "--random needs a count from 0 to 2147483647, not 'many'"},
        {"--seed 3.5 --random 1", "--seed needs a 32-bit integer, not '3.5'"},
        {"--seed --random 1", "--seed needs a value"},
        {"--random", "--random needs a value"},
        {"--turbo", "unknown option '--turbo'"},
        {"--seed 1", "give --actions or --random"},
        {"--random 1 --actions undo", "give --actions or --random, not both"},
        {"--actions 'tap 1'", "tap needs two coordinates (tap X Y), not 'tap 1'"},
        {"--actions 'shuffle; tap 1 2 3 ;'", "tap needs two coordinates (tap X Y), not 'tap 1 2 3'"},
        {"--actions 'switch 0 0 1'", "switch needs four coordinates (switch X1 Y1 X2 Y2), not 'switch 0 0 1'"},
        {"--actions 'undo 1'", "undo needs nothing after it, not 'undo 1'"},
        {"--actions 'tap a 1'", "'a' is not a whole number in 'tap a 1'"},
        {"--actions 'bomb 1 99999999999'", "'99999999999' is out of range in 'bomb 1 99999999999'"},
        {"--actions 'magnet 1 1 40000'", "'40000' is out of range for a level in 'magnet 1 1 40000'"},
        {"--actions 'jump 1 1'", "unknown action 'jump' in 'jump 1 1'"},
        {"--config /nonexistent/level.json --random 1", "cannot read /nonexistent/level.json"},
    };
    for (const BadInput& c : cases)
    {
        const AppTest::Outcome run = Sim(c.Arguments);
        // Code 2 also tells a refusal from a program that did not run or was killed by a signal,
        // for which RunProgram gives -1.
        EXPECT_EQ(run.ExitCode, 2) << c.Arguments << "\n" << run.Output;
        EXPECT_NE(run.Output.find(std::string("numbers-sim: ") + c.Says), std::string::npos) << c.Arguments << "\n"
                                                                                             << run.Output;
    }
}

TEST(Sim, AnActionThatDoesNotApplySaysSo)
{
    // One run takes the four actions in a row, so finding a line for the last shows that a refused
    // action does not stop those after it.
    const AppTest::Outcome run = Sim("--actions 'tap 9 9; tap -1 0; switch 0 0 0 0; bomb 5 0'");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    for (const char* line : {"tap 9 9: (does not apply)\n", "tap -1 0: (does not apply)\n",
                             "switch 0 0 0 0: (does not apply)\n", "bomb 5 0: (does not apply)\n"})
    {
        EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
    }
}
