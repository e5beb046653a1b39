// tavrix-icon-files FOLDER: writes the program's icon for the desktop's icon theme into FOLDER:
// SIZExSIZE/apps/NAME.png for each size and scalable/apps/NAME.svg (NAME: the desktop entry's
// Icon, the second argument).
#include <QDir>
#include <QFile>
#include <cstdio>

#include "ui/AppIconFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tavrix-icon-files FOLDER NAME\n", stderr);
    return 2;
  }
  const QString folder = QFile::decodeName(argv[1]);
  const QString name = QFile::decodeName(argv[2]);
  for (const int size : tavrix::kAppIconSizes) {
    const QString apps = QString("%1/%2x%2/apps").arg(folder).arg(size);
    if (!QDir().mkpath(apps) || !tavrix::AppIconImage(size).save(apps + "/" + name + ".png", "PNG")) {
      std::fprintf(stderr, "tavrix-icon-files: cannot write %s\n", qPrintable(apps));
      return 1;
    }
  }
  const QString scalable = folder + "/scalable/apps";
  QFile svg(scalable + "/" + name + ".svg");
  if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      svg.write(tavrix::AppIconSvg().toUtf8()) < 0 || !svg.flush()) {
    std::fprintf(stderr, "tavrix-icon-files: cannot write %s\n", qPrintable(scalable));
    return 1;
  }
  return 0;
}
