#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <string>

// A text handed to a segue as its sender, so the source's preparation can
// tell which row led to the same destination.
class QVSegueSender final : public base::Object {
public:
    explicit QVSegueSender(std::string text) : text_(std::move(text)) {}
    static std::shared_ptr<QVSegueSender> make(std::string text) { return std::make_shared<QVSegueSender>(std::move(text)); }
    // The sender's text; empty for any other sender.
    static std::string textOf(const base::ObjectPtr& sender) {
        auto text = std::dynamic_pointer_cast<QVSegueSender>(sender);
        return text ? text->text_ : std::string();
    }

private:
    std::string text_;
};
