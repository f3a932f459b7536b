#!/usr/bin/env bash
# Checks the includes that the build alone does not refuse: a relative path
# ("../x.h") anywhere, and in a core folder a header of Qt Widgets or
# PrintSupport (Qt's include root is on every target) or a form's ui_*.h.
# Prints each offending line and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The header names of the widget modules, from the installed Qt; names that
# Core, Gui or Sql also have (qaction.h...) reach those modules and stay allowed.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || qmake6 -query QT_INSTALL_HEADERS)
widget_modules=(QtWidgets QtPrintSupport QtOpenGLWidgets)
allowed_modules=(QtCore QtGui QtSql)
mapfile -t widget_headers < <(comm -23 \
  <(for m in "${widget_modules[@]}"; do [ -d "$qt_headers/$m" ] && ls "$qt_headers/$m"; done | sort -u) \
  <(for m in "${allowed_modules[@]}"; do [ -d "$qt_headers/$m" ] && ls "$qt_headers/$m"; done | sort -u))
if [ ${#widget_headers[@]} -eq 0 ]; then
  echo "no Qt Widgets headers found under '$qt_headers'" >&2
  exit 2
fi
modules=$(printf '%s\n' "${widget_modules[@]}" | paste -sd'|')
names=$(printf '%s\n' "${widget_headers[@]}" "${widget_modules[@]}" | sed 's/[.]/\\./g' | paste -sd'|')

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
mapfile -t core < <(printf '%s\n' "${sources[@]}" | grep -E '(^|/)core/' || true)

status=0
report() {
  local what=$1
  shift
  local found
  if found=$(grep -sHnE "$@"); then
    printf '%s\n' "$found" | sed "s/\$/   <- $what/"
    status=1
  fi
}
report "relative include" "${include}([^\">]*/)?\\.\\.[/\\\\]" "${sources[@]}"
if [ ${#core[@]} -gt 0 ]; then
  report "widgets in a core folder" "${include}((${modules})/|(${names})[\">])" "${core[@]}"
  report "form in a core folder" "${include}([^\">]*/)?ui_[^\"/>]*\\.h[\">]" "${core[@]}"
fi
exit $status
