// What the game asks of the page: links in a new tab, the clipboard, the
// phone's vibration, and the data folder's copy in IndexedDB.
mergeInto(LibraryManager.library, {
  // What SDL's own browser code calls in the page's runtime (its sound).
  vantor_page_open__deps: ['$autoResumeAudioContext', '$dynCall'],
  vantor_page_open__sig: 'ii',
  vantor_page_open: function (address) {
    var url = UTF8ToString(address);
    // A new tab, never this one: the game goes on behind it.
    var tab = window.open(url, '_blank', 'noopener');
    return tab === null ? 0 : 1;
  },
  vantor_page_copy__sig: 'ii',
  vantor_page_copy: function (text) {
    var value = UTF8ToString(text);
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(value).catch(function (e) { console.warn('clipboard: ' + e); });
    return 1;
  },
  vantor_page_vibrate__sig: 'vi',
  vantor_page_vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },
  // Copies the data folder into IndexedDB; one copy at a time, and one more
  // after it when asked meanwhile, so the last commit always gets there.
  vantor_page_flush__sig: 'v',
  vantor_page_flush: function () {
    var state = Module.vantorFlush || (Module.vantorFlush = { running: false, again: false, done: 0 });
    if (state.running) { state.again = true; return; }
    state.running = true;
    FS.syncfs(false, function (error) {
      state.running = false;
      if (error) console.error('Saving the data folder into the browser failed: ' + error);
      else state.done++;
      if (state.again) { state.again = false; _vantor_page_flush(); }
    });
  },
});
