# sh sonda.sh <target> <link command>...: links the link probe of a target
# marked widget-free (zelvaro_bez_widzetow). The command is the one CMake
# builds from the target's link closure; Qt Widgets, Gui and PrintSupport
# leave it here, however they are named (an imported target's file, a plain
# name as -lQt6Widgets, a path), and the probe links with --no-undefined, so
# the link fails exactly when the target's code needs one of them.
cel=$1
shift
n=$#
while [ "$n" -gt 0 ]; do
  a=$1
  shift
  n=$((n - 1))
  case $a in
    -lQt6Widgets | -lQt6Gui | -lQt6PrintSupport) ;;
    -l:libQt6Widgets.* | -l:libQt6Gui.* | -l:libQt6PrintSupport.*) ;;
    libQt6Widgets.* | libQt6Gui.* | libQt6PrintSupport.*) ;;
    */libQt6Widgets.* | */libQt6Gui.* | */libQt6PrintSupport.*) ;;
    *) set -- "$@" "$a" ;;
  esac
done
"$@" && exit 0
echo "$cel is marked widget-free (zelvaro_bez_widzetow) but its code needs Qt Widgets, Gui or PrintSupport: the references above are left undefined without them" >&2
exit 1
