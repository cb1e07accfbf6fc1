/*
 * Gives tests a view that notes its callbacks in a log, counters and flags, while public switches
 * set beforehand decide how those callbacks answer. With GL on, OnCreate makes the device context
 * and the GL context, OnDraw makes that context current for one clear and swap, and OnDestroy
 * deletes it before letting go of the device context. Two free helpers stand beside it: one waits
 * until the log stops growing, the other reads a window's pixels back from its screen.
 */
#pragma once

#include <GL/gl.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/View.h"

// A view that writes down what its window does to it and, when asked, draws with GL the
// way a GL view does: its own pixel format and context, made in OnCreate.
struct RecordingView : platform::View {
    // What the view answers.
    bool preCreateResult = true;
    std::string className;  // empty: the base fills in the standard class
    int onCreateResult = 0;
    bool throwInOnCreate = false;
    bool withGL = true;
    bool doubleBuffer = true;
    bool cursorHandled = true;
    float clearColour[3] = {1.0f, 0.0f, 0.0f};
    std::function<void()> duringDraw;
    std::function<void(unsigned)> duringTick;

    // What happened.
    platform::PixelFormatDescriptor described;  // the format as the context got it
    std::vector<std::string> log;
    bool attachedInOnCreate = false;
    bool attachedInOnDestroy = false;
    bool currentInOnCreate = false;
    bool currentInOnDestroy = false;
    int draws = 0;
    int erases = 0;
    int drawDepth = 0;
    // Stays at 1 while draws follow one another. A draw started from inside duringDraw makes it 2,
    // because drawDepth falls only after that hook has returned.
    int deepestDraw = 0;
    std::map<unsigned, int> ticks;
    std::vector<std::pair<unsigned, unsigned>> cursorQueries;
    // -1 means that OnSize has not come yet; 0 is a size a view can really get.
    int lastCx = -1;
    int lastCy = -1;
    // Where the view leaves its log when it is deleted.
    std::vector<std::string>* lastWords = nullptr;

    std::unique_ptr<platform::DeviceContext> dc;
    // Not owned by a smart pointer: OnDestroy hands it back through dc, so dc must outlive it.
    platform::GLContext* context = nullptr;

    ~RecordingView() override
    {
        if (lastWords)
            *lastWords = log;
    }

    bool PreCreateWindow(platform::CreateStruct& cs) override
    {
        log.push_back("PreCreateWindow");
        cs.className = className;
        // The base is asked first, so it runs even when preCreateResult is false; either of them
        // can refuse.
        return platform::View::PreCreateWindow(cs) && preCreateResult;
    }

    int OnCreate(const platform::CreateStruct& cs) override
    {
        log.push_back("OnCreate");
        attachedInOnCreate = GetWindow() != nullptr;
        if (throwInOnCreate)
            throw std::runtime_error("no window for you");
        // Logged before this point, so a refused creation still shows "OnCreate". No value of
        // onCreateResult but -1 has an effect: otherwise the base's answer is returned.
        if (onCreateResult == -1)
            return -1;
        if (withGL) {
            dc = GetWindow()->getDC();
            platform::PixelFormatDescriptor request;
            request.flags = platform::PFD_DRAW_TO_WINDOW | platform::PFD_SUPPORT_OPENGL |
                            (doubleBuffer ? platform::PFD_DOUBLEBUFFER : 0);
            request.colorBits = 24;
            request.depthBits = 16;
            const int format = dc->choosePixelFormat(request);
            if (format && dc->setPixelFormat(format, request))
                context = dc->createContext();
            // Tried here just to record whether it works before the window is shown; the context
            // is released again below, so OnCreate leaves none current.
            currentInOnCreate = context && dc->makeCurrent(context);
            dc->describePixelFormat(format, platform::kPixelFormatDescriptorSize, &described);
            dc->makeCurrent(nullptr);
        }
        return platform::View::OnCreate(cs);
    }

    void OnDestroy() override
    {
        log.push_back("OnDestroy");
        attachedInOnDestroy = GetWindow() != nullptr;
        // Deleting goes through dc, so it must come before dc.reset(). A view that threw or
        // returned -1 in OnCreate arrives here with both still null and skips the block.
        if (dc && context) {
            currentInOnDestroy = dc->makeCurrent(context);
            dc->deleteContext(context);
            context = nullptr;
        }
        dc.reset();
    }

    bool OnEraseBkgnd() override
    {
        ++erases;
        log.push_back("OnEraseBkgnd");
        return true;
    }

    void OnSize(unsigned, int cx, int cy) override
    {
        log.push_back("OnSize " + std::to_string(cx) + "x" + std::to_string(cy));
        lastCx = cx;
        lastCy = cy;
    }

    bool OnSetCursor(unsigned hitTest, unsigned message) override
    {
        cursorQueries.emplace_back(hitTest, message);
        if (!cursorHandled)
            return false;
        GetWindow()->setCursor(platform::Cursor::SizeAll);
        return true;
    }

    void OnTimer(unsigned id) override
    {
        ++ticks[id];
        if (duringTick)
            duringTick(id);
    }

    void OnDraw() override
    {
        ++draws;
        ++drawDepth;
        deepestDraw = std::max(deepestDraw, drawDepth);
        log.push_back("OnDraw");
        // Without GL, context is null and dc is never touched; the draw is still counted and
        // logged.
        if (context && dc->makeCurrent(context)) {
            glClearColor(clearColour[0], clearColour[1], clearColour[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            dc->swapBuffers();
            dc->makeCurrent(nullptr);
        }
        // Runs with the context released and drawDepth still raised, so that a draw it sets off
        // counts as nested.
        if (duringDraw)
            duringDraw();
        --drawDepth;
    }

    int ticksOf(unsigned id) const
    {
        // Looks up without inserting, so asking about an id that never ticked leaves ticks.size()
        // as the number of ids that did.
        const auto it = ticks.find(id);
        return it == ticks.end() ? 0 : it->second;
    }
};

// What the screen shows of a window.
// Waits until the view has heard nothing for `quietMs`, the late messages of its showing
// included; false when it never falls quiet within the time.
inline bool WaitUntilQuiet(const RecordingView& view, int quietMs = 100, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    // Compares log lengths, so timer ticks and cursor queries, which are not logged, do not count
    // as noise. The deadline is checked between waits: with the defaults, a wait begun at 4990 ms
    // ends near 5090 ms and can still return true.
    while (!deadline.hasExpired()) {
        const std::size_t heard = view.log.size();
        QTest::qWait(quietMs);
        if (view.log.size() == heard)
            return true;
    }
    return false;
}

inline QImage Grab(QWindow& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
