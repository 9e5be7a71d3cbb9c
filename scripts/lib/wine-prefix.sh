# Sourced by the scripts that run Windows programs of a cross build under
# Wine. prepare_wine_prefix BUILD makes BUILD/wineprefix once: Wine's own
# set-up, the Korean fonts and a desktop. Windows has 굴림 and 굴림체; here
# NanumGothic and NanumGothicCoding are put into the prefix's font folder and
# Wine is told to use them for those two names. The programs run inside one
# Wine desktop of the display's size, which frames, moves and maximises their
# windows as Windows does (a virtual display has no window manager).
prepare_wine_prefix() {
  local build=$1 desktop_size=${2:-1600x1024}
  export WINEPREFIX="$PWD/$build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/.kivopex-ready" ] && return 0
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX" >&2
    timeout 300 xvfb-run -a sh -c '"$1" wineboot --init && "$2" -w' sh \
      "$build/wine-run.sh" /usr/lib/wine/wineserver >/dev/null 2>&1
  fi
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp /usr/share/fonts/truetype/nanum/NanumGothic.ttf /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf \
    /usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf \
    /usr/share/fonts/truetype/nanum/NanumGothicCodingBold.ttf "$fonts/"
  # Wine draws the caption buttons with Marlett (fonts-wine).
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/" 2>/dev/null || true
  timeout 300 xvfb-run -a sh -c '
    run=$1
    "$run" reg add "HKCU\Software\Wine\Fonts\Replacements" /v "굴림" /t REG_SZ /d NanumGothic /f &&
    "$run" reg add "HKCU\Software\Wine\Fonts\Replacements" /v "굴림체" /t REG_SZ /d NanumGothicCoding /f &&
    "$run" reg add "HKCU\Software\Wine\Explorer" /v Desktop /t REG_SZ /d Default /f &&
    "$run" reg add "HKCU\Software\Wine\Explorer\Desktops" /v Default /t REG_SZ /d "$2" /f &&
    /usr/lib/wine/wineserver -w' sh "$build/wine-run.sh" "$desktop_size" >/dev/null
  touch "$WINEPREFIX/.kivopex-ready"
}
