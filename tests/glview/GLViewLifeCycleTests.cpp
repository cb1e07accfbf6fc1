// The GL view's life cycle and its pixel-format failures against a backend that records
// what the view asks of it and has no window system and no GL behind it: the same in every
// build, the Windows one included. The hooks record only, so no GL call needs a context; the
// draw cycle, which reads GL's error state, is tested where there is GL (what GL says with
// no context current is the platform's own matter).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glview/CGLView.h"
#include "platform/MessageBox.h"
#include "platform/headless/RecordingMessageBoxes.h"

using namespace platform;

namespace {

// Shared by reference between the device context, the window and the view, so that their calls
// land in one log in true order. It must outlive all three, as the device context still writes to
// it when destroyed.
struct Script {
    bool failChoose = false, failSet = false, failDescribe = false;
    std::vector<std::string> log;
};

// Holds nothing; the tests need just its address, to tell one context from another.
class RecordingContext final : public GLContext {};

class RecordingDC final : public DeviceContext {
public:
    explicit RecordingDC(Script& script) : m_script(script) {}
    // Logging from the destructor records the moment the view lets go of the device context it
    // owns.
    ~RecordingDC() override { m_script.log.push_back("release DC"); }

    // Returns 0 for failure, as the platform call does. The 3 differs from the 5 that
    // describePixelFormat returns, so the log shows which result the view went on to use.
    int choosePixelFormat(const PixelFormatDescriptor& r) override
    {
        m_script.log.push_back("choose " + std::to_string(r.colorBits) + "/" +
                               std::to_string(r.depthBits) + ((r.flags & PFD_DOUBLEBUFFER) ? " double" : " single"));
        return m_script.failChoose ? 0 : 3;
    }
    bool setPixelFormat(int format, const PixelFormatDescriptor&) override
    {
        m_script.log.push_back("set " + std::to_string(format));
        return !m_script.failSet;
    }
    // The result is the highest format number, not the one described, and 0 means failure. The
    // output pointer may be null when a caller wants just that number.
    int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) override
    {
        m_script.log.push_back("describe " + std::to_string(format) + " " + std::to_string(size));
        if (m_script.failDescribe)
            return 0;
        if (out)
            *out = PixelFormatDescriptor{};  // no palette needed
        return 5;
    }
    // Agrees with setPixelFormat: after a failed set there is no current format, which is reported
    // as 0.
    int getPixelFormat() override { return m_script.failSet ? 0 : 3; }
    // The device context keeps ownership and hands out a plain pointer, which stays valid until
    // deleteContext.
    GLContext* createContext() override
    {
        m_script.log.push_back("create context");
        m_context = std::make_unique<RecordingContext>();
        return m_context.get();
    }
    bool makeCurrent(GLContext* c) override
    {
        // A null context means that the current one is released, so the two cases get separate log
        // entries.
        m_script.log.push_back(c ? "make current" : "release current");
        return true;
    }
    bool deleteContext(GLContext* c) override
    {
        // The comparison has to come before the reset, which clears the pointer it is made
        // against.
        m_script.log.push_back(c == m_context.get() ? "delete context" : "delete other context");
        m_context.reset();
        return true;
    }
    bool swapBuffers() override { return true; }
    const Palette* selectPalette(const Palette* p, bool background) override
    {
        // Names the default palette apart from any other, so that a test can see it being put back
        // at teardown.
        m_script.log.push_back(std::string(p == DefaultPalette() ? "select default palette" : "select palette") +
                               (background ? " background" : " foreground"));
        return nullptr;
    }
    unsigned realizePalette() override { return 0; }
    const Font* selectFont(const Font*) override { return nullptr; }
    const Font* selectedFont() const override { return nullptr; }
    bool useFontBitmaps(unsigned, unsigned, std::uint32_t) override { return false; }

private:
    Script& m_script;
    std::unique_ptr<RecordingContext> m_context;
};

class RecordingWindow final : public Window {
public:
    explicit RecordingWindow(Script& script) : m_script(script) {}
    // Each call makes a new device context that belongs to the caller, so a view that asked twice
    // would show two "get DC" entries.
    std::unique_ptr<DeviceContext> getDC() override
    {
        m_script.log.push_back("get DC");
        return std::make_unique<RecordingDC>(m_script);
    }
    void setTimer(unsigned, unsigned) override {}
    void killTimer(unsigned) override {}
    void invalidate(bool erase) override { m_script.log.push_back(erase ? "invalidate erase" : "invalidate"); }
    void redrawNow() override {}
    void setCursor(Cursor) override {}

private:
    Script& m_script;
};

// Exposes the view's protected state for checking and turns its hooks into log entries.
class Recording final : public CGLView {
public:
    explicit Recording(Script& script) : m_script(script) {}
    double aspect() const { return m_aspect; }
    bool hasContext() const { return m_context != nullptr; }

protected:
    void SetupGL() override { m_script.log.push_back("SetupGL"); }
    void ResizeGL(int cx, int cy) override
    {
        m_script.log.push_back("ResizeGL " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void RenderGL() override { m_script.log.push_back("RenderGL"); }
    void SelectVideoMode(int& c, int& d, int& b) override
    {
        m_script.log.push_back("SelectVideoMode");
        // These values lead to the "choose 16/32 single" entry that the first test expects.
        c = 1;
        d = 1;
        b = 0;
    }

private:
    Script& m_script;
};

// Creates the view in the recording window as a backend does, runs `body`, and tears it down.
std::vector<std::string> LifeCycle(Script& script, const std::function<void(Recording&)>& body)
{
    // The log is returned by value, and that copy is made before the locals are destroyed.
    // Whatever it contains therefore happened during OnDestroy or DetachWindow, not in the view's
    // destructor.
    Recording view(script);
    RecordingWindow window(script);
    CreateStruct cs;
    EXPECT_TRUE(view.PreCreateWindow(cs));
    EXPECT_EQ(cs.className, "GL_WINDOW_CLASS");
    // Has to precede OnCreate, which asks the attached window for its device context.
    view.AttachWindow(&window);
    EXPECT_EQ(view.OnCreate(cs), 0);  // the window stays, whatever failed
    // The markers split the log into creation, body and teardown, so an entry in the wrong phase
    // breaks the comparison.
    script.log.push_back("--");
    body(view);
    script.log.push_back("--");
    view.OnDestroy();
    view.DetachWindow();
    return script.log;
}

}  // namespace

TEST(GLViewLifeCycle, CreationDrawingAndTeardownAskThePlatformInOrder)
{
    headless::RecordingMessageBoxes boxes;
    boxes.setQuiet(true);
    Script script;
    const auto log = LifeCycle(script, [](Recording& view) {
        view.OnSize(SIZE_MINIMIZED, 0, 0);  // nothing: no hook, no invalidation
        view.OnSize(SIZE_RESTORED, 800, 600);
        EXPECT_DOUBLE_EQ(view.aspect(), 800.0 / 600.0);
    });
    // The whole log is compared, so an extra call fails the test as surely as a missing one. The 3
    // in "set 3" and "describe 3" is the number choosePixelFormat returned. The context is current
    // just around the hooks, and once more at teardown before it is deleted.
    const std::vector<std::string> expected = {
        "get DC", "SelectVideoMode", "choose 16/32 single", "set 3",
        "describe 3 40",  // the palette step reads the format that was set
        "create context", "make current", "SetupGL", "release current", "--",
        "make current", "ResizeGL 800x600", "release current", "invalidate erase", "--",
        "make current", "delete context", "select default palette foreground", "release DC"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(GLViewLifeCycle, PixelFormatFailuresShowTheirBoxAndLeaveNoContext)
{
    struct Case {
        const char* name;
        bool failChoose, failSet, failDescribe;
        const char* box;  // null: none, and set-up goes on
    };
    // The last two cases differ in one flag. After a failed set the view describes format 1: if
    // that works, set-up carries on without a box, and if it fails too, the box appears.
    const Case cases[] = {
        {"choose fails", true, false, false, "ChoosePixelFormat failed"},
        {"set and describe fail", false, true, true,
         "SetPixelFormat failed (no OpenGL compatible video mode)"},
        {"set fails, format 1 described", false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::RecordingMessageBoxes boxes;
        boxes.setQuiet(true);
        Script script;
        script.failChoose = c.failChoose;
        script.failSet = c.failSet;
        script.failDescribe = c.failDescribe;
        // Copied out inside the body, because the view no longer exists when LifeCycle returns.
        bool context = false;
        const auto log = LifeCycle(script, [&context](Recording& view) {
            context = view.hasContext();
            view.OnSize(SIZE_RESTORED, 200, 100);  // still reaches ResizeGL
        });
        // Must stop the test on a mismatch, since the first box is read next.
        ASSERT_EQ(boxes.boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            EXPECT_EQ(boxes.boxes()[0].icon, MessageIcon::None);
        }
        EXPECT_EQ(context, c.box == nullptr);
        // Looks for an entry anywhere in the log; the exact order is left to the test above.
        const auto has = [&](const std::string& entry) {
            return std::find(log.begin(), log.end(), entry) != log.end();
        };
        EXPECT_EQ(has("SetupGL"), c.box == nullptr);
        EXPECT_EQ(has("create context"), c.box == nullptr);
        // Format 1 is tried just when the set failed. A failed choose ends the set-up before any
        // format is described.
        EXPECT_EQ(has("describe 1 40"), c.failSet);
        EXPECT_TRUE(has("ResizeGL 200x100"));
        // The default palette goes back and the DC is released all the same.
        EXPECT_EQ(log.back(), "release DC");
        EXPECT_TRUE(has("select default palette foreground"));
    }
}
