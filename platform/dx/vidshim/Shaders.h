// Shader handles of the Direct3D 9 wrapper stand-in. The software device runs the fixed
// pipeline only, so a shader is a name behind a handle: callers choose shaders by handle as
// they would on a real device, and the choice can be read back by name.
//
// The wrapper's names live in the namespace vidshim, apart from the Direct3D 7 classes of
// the same names that the base libraries define.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

namespace vidshim {

// Every handle carries this bit, so that no handle equals a fixed-pipeline vertex format.
inline constexpr DWORD kShaderHandleBit = 0x80000000u;

enum class ShaderKind { Vertex, Pixel };

// A new handle for the named shader; 0 for an empty or missing name.
DWORD CreateVertexShader(const char* name);
DWORD CreatePixelShader(const char* name);
// Frees a handle; later look-ups of it find nothing. Unknown handles are ignored.
void DeleteShader(DWORD handle);
// The name behind a live handle; empty for 0, a vertex format code or a freed handle.
std::string ShaderName(DWORD handle);
bool IsShader(DWORD handle, ShaderKind kind);

}  // namespace vidshim
