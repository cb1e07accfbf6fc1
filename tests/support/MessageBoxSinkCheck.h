#pragma once

#include <gtest/gtest.h>

#include "platform/MessageBox.h"

// A test that installs a message-box sink and leaves it behind changes every test after it:
// the real on-screen sink makes the next box wait for a person who never comes, and a sink
// that records into the test's locals writes into memory that is gone. Each test starts
// with a marker sink, which answers as no sink at all would, and must end with it in place.
namespace testsupport {

class MessageBoxSinkCheck : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { platform::SetMessageBoxSink(Marker{}); }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        // Whatever was left, the next test starts from no sink at all.
        const platform::MessageBoxSink left = platform::SetMessageBoxSink(nullptr);
        if (!left.target<Marker>())
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " left a message-box sink of its own installed";
    }

private:
    struct Marker {
        int operator()(const std::string& text, platform::MessageIcon icon,
                       platform::MessageButtons buttons) const
        {
            const platform::ScopedMessageBoxSink none(nullptr);
            return platform::ShowMessageBox(text, icon, buttons);
        }
    };
};

// Adds the check to the tests of this process; call after InitGoogleTest.
inline void CheckMessageBoxSinks()
{
    testing::UnitTest::GetInstance()->listeners().Append(new MessageBoxSinkCheck);
}

}  // namespace testsupport
