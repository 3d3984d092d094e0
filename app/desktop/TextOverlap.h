#pragma once

#include <string>
#include <vector>

namespace desktop {

// Texts that show through one another: a label's text painted over an
// earlier label's text with nothing opaque painted between them there (a
// view's own background of full colour), so that both are seen mixed. Each
// is a line naming the upper text and the one beneath it. The views of the
// kit's windows that show are looked at, in the order they are painted;
// the passing notices (toasts, progress HUDs), whose boxes let the screen
// show through by design, are not.
class TextOverlap {
public:
    TextOverlap() = delete;

    static std::vector<std::string> found();
};

} // namespace desktop
