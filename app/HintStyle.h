#pragma once

#include <QProxyStyle>

namespace talvek {

// The application's style with tooltips that wake up after 500 ms (Qt's own styles wait 700 ms).
class THintStyle : public QProxyStyle {
  Q_OBJECT

 public:
  static constexpr int WakeUpDelay = 500;

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace talvek
