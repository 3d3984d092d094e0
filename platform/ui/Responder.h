#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Touch.h"

#include <memory>
#include <string>

namespace ui {

// The commands of a text field's edit menu.
enum class EditAction { cut, copy, paste, select, selectAll };

// An object in the responder chain: views, view controllers, windows and the
// application. Touches that a responder does not handle go on to its next
// responder; one responder at a time is the first responder (the one that
// takes typing).
class Responder : public base::Object {
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // The default handling passes the touches up the chain.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    // Resigns without asking anyone (ending editing by force).
    virtual void forceResignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();

    // Whether the edit-menu command is offered; asks the next responder by
    // default.
    virtual bool canPerformAction(EditAction action) const;

    // True for view controllers (they join the chain between a view and its
    // superview).
    virtual bool isViewController() const { return false; }

protected:
    Responder() = default;
};

} // namespace ui
