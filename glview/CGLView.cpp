#include "glview/CGLView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "platform/MessageBox.h"

using namespace platform;

bool CGLView::s_drawGuard = false;

const PixelFormatDescriptor CGLView::s_pixelFormatTemplate = [] {
    PixelFormatDescriptor pfd;
    pfd.size = kPixelFormatDescriptorSize;
    pfd.version = 1;
    pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.pixelType = PFD_TYPE_RGBA;
    pfd.colorBits = 24;
    pfd.depthBits = 16;
    pfd.layerType = PFD_MAIN_PLANE;
    return pfd;
}();

CGLView::CGLView() : m_cursor(Cursor::SizeAll) {}

CGLView::~CGLView() = default;

bool CGLView::PreCreateWindow(CreateStruct& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!View::PreCreateWindow(cs))
        return false;

    // The class carries the view's own DC, so the pixel format set on it lasts as long as
    // the window; and no background brush, since every frame paints the whole window.
    WindowClass glClass;
    if (!GetClassInfo(kWindowClassName, &glClass)) {
        if (!GetClassInfo(cs.className, &glClass))
            throw ResourceException();
        glClass.name = kWindowClassName;
        glClass.style |= CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        glClass.backgroundBrush = false;
        if (!RegisterClass(glClass))
            throw ResourceException();
    }
    cs.className = kWindowClassName;
    return true;
}

int CGLView::OnCreate(const CreateStruct& cs)
{
    if (View::OnCreate(cs) == -1)
        return -1;

    m_dc = GetWindow()->getDC();
    if (!InitPixelFormat())
        return 0;  // the window stays, without palette and context

    BuildPalette();
    m_context = m_dc->createContext();

    m_dc->makeCurrent(m_context);
    SetupGL();
    m_dc->makeCurrent(nullptr);
    return 0;
}

bool CGLView::InitPixelFormat()
{
    // Written in full by any subclass; the defaults stand for one that writes nothing.
    int colourMode = 2, depthMode = 0, doubleBuffer = 1;
    SelectVideoMode(colourMode, depthMode, doubleBuffer);

    PixelFormatDescriptor pfd = s_pixelFormatTemplate;
    pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0u);
    pfd.pixelType = PFD_TYPE_RGBA;
    switch (colourMode) {
    case 0: pfd.pixelType = PFD_TYPE_COLORINDEX; pfd.colorBits = 8; break;
    case 1: pfd.colorBits = 16; break;
    case 3: pfd.colorBits = 32; break;
    default: pfd.colorBits = 24; break;
    }
    pfd.depthBits = depthMode == 1 ? 32 : 16;

    const int format = m_dc->choosePixelFormat(pfd);
    if (format == 0) {
        ShowMessageBox("ChoosePixelFormat failed");
        return false;
    }
    if (m_dc->setPixelFormat(format, pfd))
        return true;
    if (m_dc->describePixelFormat(1, kPixelFormatDescriptorSize, &pfd) != 0)
        return true;
    ShowMessageBox("SetPixelFormat failed (no OpenGL compatible video mode)");
    return false;
}

void CGLView::OnDestroy()
{
    if (m_dc) {
        m_dc->makeCurrent(m_context);
        if (m_context) {
            // Every display list, the font's included, goes with the context.
            m_dc->deleteContext(m_context);
            m_context = nullptr;
            m_fontBase = 0;
        }
        m_dc->selectPalette(DefaultPalette(), false);
        m_dc.reset();
    }
    View::OnDestroy();
}

bool CGLView::OnEraseBkgnd() { return true; }

void CGLView::OnSize(unsigned type, int cx, int cy)
{
    View::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    m_aspect = static_cast<double>(cx) / cy;
    if (m_dc) {
        m_dc->makeCurrent(m_context);
        ResizeGL(cx, cy);
        m_dc->makeCurrent(nullptr);
    }
    if (Window* window = GetWindow())
        window->invalidate(true);
}

bool CGLView::OnSetCursor(unsigned, unsigned)
{
    if (Window* window = GetWindow())
        window->setCursor(m_cursor);
    return true;
}

void CGLView::OnDraw()
{
    if (s_drawGuard || !m_dc)
        return;
    s_drawGuard = true;

    m_dc->makeCurrent(m_context);
    try {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderGL();
        m_dc->swapBuffers();
    } catch (...) {
        // A hook that throws has not ended with a GL error: drawing may go on.
        s_drawGuard = false;
        m_dc->makeCurrent(nullptr);
        throw;
    }

    m_glError = glGetError();
    if (m_glError != 0) {
        // The guard stays set: the box's own message loop may paint any GL view again, and
        // from now on none of them draws.
        const auto* text = reinterpret_cast<const char*>(gluErrorString(m_glError));
        char fallback[32];
        if (!text) {
            std::snprintf(fallback, sizeof fallback, "unknown error 0x%04X",
                          static_cast<unsigned>(m_glError));
            text = fallback;
        }
        ShowMessageBox(std::string("GLView:\n\tAn OpenGL error occurred: ") + text + "\n",
                       MessageIcon::Exclamation);
    } else {
        s_drawGuard = false;
    }
    m_dc->makeCurrent(nullptr);
}
