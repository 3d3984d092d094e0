#pragma once

#include <memory>
#include <string>

namespace ui {

class ViewController;

// A transition from one screen of a storyboard to another. The source
// prepares the destination in prepareForSegue before perform shows it:
// a push onto the source's navigation controller (a modal presentation when
// it has none) or a modal presentation from the source.
class StoryboardSegue {
public:
    enum class Kind { push, modal };

    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination, Kind kind);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ViewController>& sourceViewController() const { return source_; }
    const std::shared_ptr<ViewController>& destinationViewController() const { return destination_; }
    Kind kind() const { return kind_; }

    void perform();

private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
    Kind kind_;
};

} // namespace ui
