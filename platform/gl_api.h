// The OpenGL entry points the graphics layer uses (compatibility profile, 2.1 plus framebuffer
// objects, all exported by the system's GL library).
#pragma once

// The Win32 types first: both define APIENTRY (empty on Linux).
#include "platform/wintypes.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
