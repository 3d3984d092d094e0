#pragma once

#include "core/protocol/XRProtocol.h"

#include <memory>

// XRProtocol as the app makes it, for the tests of its data commands.
class CommandProtocol final : public XRProtocol {
public:
    static std::shared_ptr<CommandProtocol> make(std::shared_ptr<QVHttpProxy> transport) {
        return std::shared_ptr<CommandProtocol>(new CommandProtocol(std::move(transport)));
    }

private:
    using XRProtocol::XRProtocol;
};
