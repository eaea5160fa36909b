/*
 * Asks in a modal box what to do with unsaved edits and turns the pressed button into an answer.
 * Nothing is saved or dropped here; that is left to the caller.
 */
#include "app/UnsavedEditsQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/Messages.h"

namespace talvek {

UnsavedEditsAnswer AskAboutUnsavedEdits(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                  QStringLiteral("Правки кроссворда не сохранены в файл .jcp, .non или .xml.\n"
                                 "Сохранить их?"),
                  QMessageBox::NoButton, parent);
  // Named here, so that they speak Russian also without Qt's translations.
  QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  // Esc and the box's close button count as "Отмена", so dismissing the question never discards
  // edits.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return UnsavedEditsAnswer::Save;
  if (box.clickedButton() == discard) return UnsavedEditsAnswer::Discard;
  // Whatever is not clearly Save or Discard ends as Cancel, the answer that loses nothing.
  return UnsavedEditsAnswer::Cancel;
}

}  // namespace talvek
