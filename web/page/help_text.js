// The help panel's text: 24 lines, each ended by a carriage return and a line feed.
const lines = [
    '::::::::::::::',
    'QOB (Quorvel)',
    '::::::::::::::',
    'BY VANTOR',
    '',
    '',
    'INTRODUCTION',
    '-------------',
    'QOB is a program that enables the user to change the name and color of the endzones in the NES Tecmo Super Bowl rom. ',
    '',
    'HOW TO USE',
    '-----------',
    'When you start QOB a dialog will pop up prompting you to select a TSB rom for NES.',
    '',
    "CHANGING ENDZONE NAME- To change the endzone name simply type in the name you want into the textbox and click save. The name cannot exceed 9 letters. Also w's and z's are not supported. If you use a word with w's or z's it will leave a blank where that letter goes. ",
    '',
    'CHANGING ENDZONE COLOR- To change the endzone color simply click on the color you want to change it to. By doing this you will also change the midfield logo,stripe and tecmo(35yd line) logo color. ',
    '',
    'FILE OPEN- Use this to open another TSB rom to edit.',
    '',
    'QOB HELP- Use this to view this help document. To close help just double-click inside the help box.',
    '',
    '',
    'DOUBLE CLICK TO CLOSE HELP',
];

export const helpText = lines.map((line) => `${line}\r\n`).join('');
