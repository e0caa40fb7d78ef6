#pragma once

// Keeps Qt's network module loaded for the rest of the process, once the library has brought it in.
//
// The module ties process-wide objects of its own to the application object: on first use it connects the
// application's destroyed() signal to functions inside the module, which free those objects when the host's
// application ends. A host that does not use the module itself loads it for the library alone, and the
// library's unload would unmap it with those connections still in place: the host would crash when its
// application ends. Kept loaded, the module ends with the process, as in any program that links it.
void mantemModuloDeRede();
