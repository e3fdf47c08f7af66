#pragma once

// True while the process runs for the render harness: some environment variable's name
// begins with "VOKAMI_RENDER" (case-sensitive, whatever its value). Views then show their
// final, still, solid look. Read afresh at every call.
bool istRenderModus();
