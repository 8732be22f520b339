'use strict';
// A mail adapter for the local server: every mail is written as one JSON file
// (to, subject, text) into a folder, where a test or a person can read it. Nothing
// is ever sent.
const fs = require('fs');
const path = require('path');

function FileMailAdapter(options) {
  if (!options || !options.folder) throw new Error('FileMailAdapter needs options.folder');
  const folder = options.folder;
  fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
  let count = 0;

  const write = mail => {
    count += 1;
    const name = `${Date.now()}-${process.pid}-${count}.json`;
    const temp = path.join(folder, `.${name}.tmp`);
    fs.writeFileSync(temp, JSON.stringify(mail, null, 2), { mode: 0o600 });
    // Renamed when whole, so a reader never sees half a mail.
    fs.renameSync(temp, path.join(folder, name));
    return Promise.resolve();
  };

  return {
    sendMail: ({ to, subject, text }) => write({ to, subject, text }),
  };
}

module.exports = FileMailAdapter;
