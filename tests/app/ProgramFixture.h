#pragma once

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "app/CZarvexApp.h"
#include "app/shell/RecentFileList.h"
#include "view/CPSOView.h"

namespace apptest {

// The program started as its main does, minus the event loop, which each test runs as far
// as it needs; message boxes are recorded rather than shown.
template <class App = CZarvexApp>
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveSettings();
        ParkPointer();
    }
    void TearDown() override
    {
        if (m_started)
            app.Shutdown();
        RemoveSettings();
    }

    bool Start(const QStringList& args = {})
    {
        m_started = true;
        const bool ok = app.Startup(shell::FromQt(QStringList{QStringLiteral("zarvex")} + args));
        if (ok) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(app.GetMainWnd()));
        }
        return ok;
    }

    CMainFrame& Frame() { return *static_cast<CMainFrame*>(app.GetMainWnd()); }
    CPSOView* SwarmView()
    {
        shell::HostedView* view = Frame().GetActiveView();
        return view ? dynamic_cast<CPSOView*>(&view->Target()) : nullptr;
    }
    QMenu* Menu(int index) { return Frame().menuBar()->actions().at(index)->menu(); }
    // The menu's items brought up to date, as when it opens.
    QList<QAction*> MenuItems(int index)
    {
        emit Menu(index)->aboutToShow();
        return Menu(index)->actions();
    }
    QString NativeTitle() { return Frame().windowHandle()->title(); }

    MessageRecorder messages;
    App app;

private:
    bool m_started = false;
};

}  // namespace apptest
