#pragma once

namespace Platform::Forms {

// The UI framework's initialisation, called once at start-up before the application object is created:
// registers the built-in element types for markup. Calling it again does no harm.
void Init();

} // namespace Platform::Forms
