// Moving a save in the browser: the settings screen's Export writes a save file into the game's
// own file system and the page offers it as a download; Import opens the browser's file picker
// and copies the file picked into the game's file system, where the game takes it from on its
// next frame (src/app/browser_device.cpp).
'use strict';

(function () {
  const page = Module.page;
  const uploadFolder = '/tmp/aloft-uploads';
  // A save file is a few kilobytes; anything this big is some other file, and is not read whole.
  const largestUpload = 4 * 1024 * 1024;
  let picked = null; // { path, name, error } until the game takes it
  let uploads = 0;

  // "" once the browser has the download, else why not.
  page.download = function (path, name) {
    let bytes;
    try {
      bytes = Module.FS.readFile(path);
    } catch (e) {
      return `${name} could not be read back for the download`;
    }
    const address = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
    const link = document.createElement('a');
    link.href = address;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken the bytes once the click has been handled; a minute is generous.
    setTimeout(() => URL.revokeObjectURL(address), 60000);
    return '';
  };

  // The picker opens only in answer to a tap or click, which the game's button press was a
  // moment ago. Choosing nothing leaves nothing for the game to take.
  page.askForUpload = function (extension) {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = extension + ',application/json';
    input.hidden = true;
    input.addEventListener('change', async () => {
      const file = input.files && input.files[0];
      input.remove();
      if (file) picked = await copiedIn(file);
    });
    input.addEventListener('cancel', () => input.remove());
    document.body.appendChild(input);
    input.click();
  };

  async function copiedIn(file) {
    const name = file.name.replace(/[\r\n]/g, ' ');
    if (file.size > largestUpload)
      return { path: '', name, error: `${name} is ${file.size} bytes, far more than a save file` };
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      Module.FS.mkdirTree(uploadFolder);
      const path = `${uploadFolder}/upload-${++uploads}.json`;
      Module.FS.writeFile(path, bytes);
      return { path, name, error: '' };
    } catch (e) {
      return { path: '', name, error: `${name} could not be read (${e.message || e})` };
    }
  }

  // The file picked since the last call, once; null while there is none.
  page.takeUpload = function () {
    const upload = picked;
    picked = null;
    return upload;
  };
})();
