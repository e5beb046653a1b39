#include "ui/QtFolderBrowser.h"

#include <QApplication>
#include <QFileDialog>

namespace tavrix {

std::optional<std::string> QtFolderBrowser::BrowseForFolder(const std::string& title,
                                                            const std::string& preselected) {
  const QString folder =
      QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString::fromStdString(title),
                                        QString::fromStdString(preselected), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace tavrix
