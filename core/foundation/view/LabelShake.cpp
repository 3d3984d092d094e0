/*
 * Sets the pattern screens' message label either as an error, in red with a shake, or as a grey
 * hint.
 */
#include "core/foundation/view/LabelShake.h"

#include "core/foundation/view/LayerAnim.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/StringColor.h"

void LabelShake::setShakeText(ui::Label& label, std::string text) {
    label.setText(std::move(text));
    // QVColorFromRGB divides each component by 255, so these are 254/255, 82/255 and 92/255.
    label.setTextColor(QVColorFromRGB(254, 82, 92));
    LayerAnim::shake(label.layer());
}

void LabelShake::setPatternLockHintText(ui::Label& label, std::string text) {
    label.setText(std::move(text));
    label.setTextColor(StringColor::qv_colorWithHexString("#555555"));
}
