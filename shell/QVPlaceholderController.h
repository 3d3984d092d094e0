#pragma once

#include "shell/IQVChargeScreen.h"
#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <optional>
#include <string>

// A plain screen that stands for one not built yet: its title and a line
// naming its scene. It takes the inputs its openers give (type, amount
// still needed) and shows them, so a flow can be followed to it.
class QVPlaceholderController : public QVBaseViewController, public IQVChargeScreen {
public:
    QVPlaceholderController(std::string storyboard, std::string identifier, std::string title);

    void setType(std::int64_t type) override { type_ = type; }
    std::int64_t type() const { return type_; }
    void setChargeMoney(std::int64_t cents) override { chargeMoney_ = cents; }
    std::optional<std::int64_t> chargeMoney() const { return chargeMoney_; }

    void viewDidLoad() override;
    // The scene as shown: "<storyboard>/<identifier>".
    const std::string& sceneText() const { return scene_; }

private:
    std::string scene_;
    std::int64_t type_ = 0;
    std::optional<std::int64_t> chargeMoney_;
};
