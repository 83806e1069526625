/*
 * Adapts the FileChooser interface to QFileDialog. Open and save both go through Choose, which
 * builds a modal dialog over owner_, converts the filter string with NameFilters, and preselects
 * the folder and file name of the initial path. A cancelled dialog, or one with nothing selected,
 * gives nullopt.
 */
#include "app/qt_file_chooser.h"

#include <QFileDialog>

namespace vn {

QStringList NameFilters(const std::string& filter) {
  QStringList filters;
  // Each entry parsed from the filter string becomes one Qt filter, in order. "文本文件(*.txt)" is
  // kept as it is, while a description "Text" with "*.txt" becomes "Text (*.txt)".
  for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
    const QString description = QString::fromStdString(entry.description);
    const QString pattern = QString::fromStdString(entry.pattern);
    // The dialog takes the patterns from the parentheses of the description.
    filters << (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
  }
  return filters;
}

std::optional<std::string> CFileDialogChooser::ChooseFileToOpen(const FileDialogRequest& request) {
  return Choose(request, false);
}

std::optional<std::string> CFileDialogChooser::ChooseFileToSave(const FileDialogRequest& request) {
  return Choose(request, true);
}

std::optional<std::string> CFileDialogChooser::Choose(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening requires an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The dialog's option is the inverse of the request: it asks before overwriting only when
  // confirmOverwrite is set.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog.setNameFilters(NameFilters(request.filter));
  const QString folder = QString::fromStdString(FolderOfPath(request.initialPath));
  // An empty folder leaves the dialog in its own default directory.
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.selectFile(QString::fromStdString(FileNameOfPath(request.initialPath)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace vn
