#include "app/HintStyle.h"

namespace talvek {

int THintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return WakeUpDelay;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace talvek
