/*
 * Looks up the storyboard by name and asks it for the scene or for its initial controller. An
 * unknown storyboard answers null before any identifier is tried; an unknown identifier is left to
 * the storyboard.
 */
#include "shell/QVStoryboardLoader.h"

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

std::shared_ptr<ui::ViewController> QVStoryboardLoader::loadViewController(const std::string& storyboard,
                                                                           const std::string& identifier) {
    auto board = ui::Storyboard::storyboardWithName(storyboard);
    return board ? board->instantiateViewController(identifier) : nullptr;
}

std::shared_ptr<ui::ViewController> QVStoryboardLoader::loadInitialViewController(const std::string& storyboard) {
    auto board = ui::Storyboard::storyboardWithName(storyboard);
    return board ? board->instantiateInitialViewController() : nullptr;
}
