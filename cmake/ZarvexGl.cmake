# What GL is to the views on each system: one target, zarvex_gl, that the GL view, the glyph
# lists and the backends link, whatever stands behind it.

add_library(zarvex_gl INTERFACE)
if(WIN32)
  # The system's opengl32 and glu32. GL's headers include <windows.h> unless these are known,
  # and <windows.h> turns names such as RegisterClass and IDOK into macros: the GL code gets
  # them without it. Only platform/win32 includes <windows.h>, through its WinApi.h, which
  # puts them right.
  target_link_libraries(zarvex_gl INTERFACE glu32 opengl32)
  target_compile_definitions(zarvex_gl INTERFACE
    "WINGDIAPI=__declspec(dllimport)" "APIENTRY=__stdcall" "CALLBACK=__stdcall")
elseif(EMSCRIPTEN)
  # WebGL 2 under the GL 1.1 and GLU calls (platform/web/gl): its include folder's GL/gl.h and
  # GL/glu.h stand ahead of the system's.
  target_include_directories(zarvex_gl INTERFACE ${PROJECT_SOURCE_DIR}/platform/web/gl/include)
  target_link_libraries(zarvex_gl INTERFACE platform_web_gl)
else()
  # The system's libGL and libGLU; EGL is found here too, for drawing without a window.
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
  find_library(GLU_LIBRARY GLU REQUIRED)
  target_link_libraries(zarvex_gl INTERFACE OpenGL::OpenGL ${GLU_LIBRARY})
endif()
