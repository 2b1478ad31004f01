# Writes the page's service worker (cmake -DOUT=folder -DTEMPLATE=sw.js -P
# WebWorker.cmake) after the page is built: the files it keeps for offline
# play, and as its version the hash of them all, so that any change to one
# makes a new worker, which the browser installs in place of the old.
set(files index.html index.js index.wasm index.data page.js page.css runs.js manifest.webmanifest
          icons/kelvo-32.png icons/kelvo-128.png icons/kelvo-256.png)
set(sums "")
set(list "\"./\"")
foreach(f ${files})
  if(NOT EXISTS ${OUT}/${f})
    message(FATAL_ERROR "the page has no ${OUT}/${f} to keep offline")
  endif()
  file(SHA256 ${OUT}/${f} sum)
  string(APPEND sums "${f} ${sum}\n")
  string(APPEND list ", \"${f}\"")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "@KELVO_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@KELVO_FILES@" "${list}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
