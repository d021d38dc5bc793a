// Names a DirectDraw result code and reports it with the source place of the failing call.
#pragma once

#include "platform/wintypes.h"

// The DDERR_ name of a code, or "Unknown Error" for success codes and codes of other facilities.
const char* DirectDrawErrorName(HRESULT hr);

// Writes "DirectDraw Error <name>\nin file <file> at line <line>\n" to the log as an error line.
void TraceDirectDrawError(HRESULT hr, const char* file, int line);
